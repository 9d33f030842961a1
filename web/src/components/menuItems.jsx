import { FaProductHunt } from 'react-icons/fa';
import { MdOutlineDashboard } from 'react-icons/md';
import { IoHomeOutline, IoSettingsOutline } from 'react-icons/io5';
import { TbReportSearch } from 'react-icons/tb';

// The page's areas, each named by the label the navigation column shows for it.
export const areas = {
  home: 'Home',
  activos: 'Activos',
  amenazas: 'Amenazas',
  analisis: 'Analisis Riesgo',
  controles: 'Controles',
};

export const menuItems = [
  { icons: <IoHomeOutline size={28} />, label: areas.home },
  { icons: <FaProductHunt size={28} />, label: areas.activos },
  { icons: <MdOutlineDashboard size={28} />, label: areas.amenazas },
  { icons: <IoSettingsOutline size={28} />, label: areas.analisis },
  { icons: <TbReportSearch size={28} />, label: areas.controles },
];
